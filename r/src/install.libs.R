# The package's shared object and, beside it, the figure module it loads
# when a figure is drawn.
files <- c(paste0("velmora", SHLIB_EXT), "velmora-figure.so")
dest <- file.path(R_PACKAGE_DIR, paste0("libs", R_ARCH))
dir.create(dest, recursive = TRUE, showWarnings = FALSE)
file.copy(files, dest, overwrite = TRUE)
