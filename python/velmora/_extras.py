"""The optional packages some calls hand back their types from: imported where the call needs them, with an
ImportError naming the extra that installs them."""

from __future__ import annotations

import importlib


def _import_extra(module: str, call: str):
    """The module `module` (numpy or pandas), or ImportError saying that `call` needs it and how to install it."""
    try:
        return importlib.import_module(module)
    except ImportError as error:
        raise ImportError(f"{call} needs {module}, which is not installed: pip install 'velmora[{module}]' "
                          f"(or install {module} into this environment)") from error
