"""The package's build backend (PEP 517): CMake builds the core and the module for the interpreter that runs this
file, and the wheel is written here with the standard library alone, so that pip installs the package offline
into any virtual or conda environment (no setuptools, no wheel package needed).

An existing CMake build tree configured for the same interpreter is reused when named by the config setting
build-dir (pip install --config-settings build-dir=PATH) or the environment variable VELMORA_BUILD_DIR; a named
folder without a tree is configured there and kept; otherwise the build runs in a temporary folder.
"""

from __future__ import annotations

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
NAME = "velmora"
SUMMARY = "agreement statistics of calculated against experimental values"
# The module's own dependencies are the system's libraries; these are for the calls that hand back their types.
EXTRAS = {"numpy": ["numpy"], "pandas": ["numpy", "pandas"]}


def _version() -> str:
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(velmora\s+VERSION\s+([0-9.]+)", text)
    if found is None:
        raise RuntimeError("CMakeLists.txt names no project version")
    return found.group(1)


def _metadata() -> str:
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {_version()}", f"Summary: {SUMMARY}",
             "Requires-Python: >=3.9"]
    for extra, requirements in EXTRAS.items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f'Requires-Dist: {requirement}; extra == "{extra}"' for requirement in requirements]
    return "\n".join(lines) + "\n"


def _tag() -> str:
    """The wheel's tag for this interpreter: cp311-cp311-linux_x86_64 and the like."""
    version = f"{sys.version_info.major}{sys.version_info.minor}"
    soabi = sysconfig.get_config_var("SOABI") or ""
    abi = "cp" + soabi.split("-")[1] if soabi.startswith("cpython-") else "cp" + version
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"cp{version}-{abi}-{platform}"


def _dist_info() -> str:
    return f"{NAME}-{_version()}.dist-info"


def _wheel_text() -> str:
    return f"Wheel-Version: 1.0\nGenerator: velmora_build\nRoot-Is-Purelib: false\nTag: {_tag()}\n"


def _setting(config_settings, key: str, variable: str):
    value = (config_settings or {}).get(key) or os.environ.get(variable)
    return value or None


def _run(command) -> None:
    print("+", " ".join(str(part) for part in command), file=sys.stderr, flush=True)
    subprocess.run([str(part) for part in command], check=True)


def _configure(build: Path) -> None:
    cmake = shutil.which("cmake")
    if cmake is None:
        raise RuntimeError("velmora builds with CMake: install cmake (Debian: scripts/setup.sh)")
    command = [cmake, "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", f"-DPython_EXECUTABLE={sys.executable}",
               "-DVELMORA_BUILD_APP=OFF", "-DVELMORA_BUILD_CLI=OFF", "-DVELMORA_BUILD_TESTS=OFF",
               "-DVELMORA_BUILD_BENCH=OFF", "-DVELMORA_BUILD_PYTHON=ON"]
    if shutil.which("ninja"):
        command += ["-G", "Ninja"]
    _run(command)


def _build(build: Path) -> list:
    """Builds the module in `build` (configured first where it holds no tree) and gives its files."""
    if not (build / "CMakeCache.txt").exists():
        _configure(build)
    command = ["cmake", "--build", build, "--target", "velmora_python"]
    if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
        command += ["--parallel", str(os.cpu_count() or 1)]
    _run(command)
    listing = build / "python" / "wheel-files.txt"
    if not listing.exists():
        raise RuntimeError(f"{build} builds no Python module (configure it with -DVELMORA_BUILD_PYTHON=ON)")
    files = [Path(line) for line in listing.read_text(encoding="utf-8").splitlines() if line]
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    if not files[0].name.endswith(suffix):
        raise RuntimeError(f"the module of {build} ({files[0].name}) is not for this interpreter ({sys.executable}, "
                           f"{suffix}): name another build tree, or none")
    return files


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(wheel_directory: str, files: list) -> str:
    name = f"{NAME}-{_version()}-{_tag()}.whl"
    dist_info = _dist_info()
    entries = [(f"{NAME}/{path.name}", path.read_bytes()) for path in files]
    entries += [(f"{dist_info}/METADATA", _metadata().encode()), (f"{dist_info}/WHEEL", _wheel_text().encode())]
    record = [_record_line(entry, data) for entry, data in entries] + [f"{dist_info}/RECORD,,"]
    entries.append((f"{dist_info}/RECORD", ("\n".join(record) + "\n").encode()))
    with zipfile.ZipFile(Path(wheel_directory) / name, "w", zipfile.ZIP_DEFLATED) as wheel:
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=(2026, 1, 1, 0, 0, 0))
            info.external_attr = (0o755 if entry.endswith(".so") else 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return name


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    folder = Path(metadata_directory) / _dist_info()
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "METADATA").write_text(_metadata(), encoding="utf-8")
    (folder / "WHEEL").write_text(_wheel_text(), encoding="utf-8")
    return folder.name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    named = _setting(config_settings, "build-dir", "VELMORA_BUILD_DIR")
    if named is not None:
        return _write_wheel(wheel_directory, _build(Path(named).resolve()))
    with tempfile.TemporaryDirectory(prefix="velmora-wheel-") as build:
        return _write_wheel(wheel_directory, _build(Path(build)))


def _source_files() -> list:
    """The tracked files of the checkout."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], check=True, capture_output=True).stdout
    return [name for name in listed.decode().split("\0") if name and (ROOT / name).is_file()]


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{_version()}"
    name = f"{base}.tar.gz"
    with tarfile.open(Path(sdist_directory) / name, "w:gz", format=tarfile.PAX_FORMAT) as sdist:
        for file in _source_files():
            sdist.add(ROOT / file, arcname=f"{base}/{file}", recursive=False)
        with tempfile.TemporaryDirectory() as folder:
            info = Path(folder) / "PKG-INFO"
            info.write_text(_metadata(), encoding="utf-8")
            sdist.add(info, arcname=f"{base}/PKG-INFO")
    return name
