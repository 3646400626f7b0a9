# Installation as a desktop application and the Debian package.
include(GNUInstallDirs)

if(TARGET velmora)
  install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/velmora.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET velmora-studio)
  install(TARGETS velmora-studio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/velmora-studio.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/velmora-studio.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET velmora-stats)
  install(TARGETS velmora-stats RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS velmora-figure LIBRARY DESTINATION ${VELMORA_FIGURE_MODULE_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/doc/velmora-stats.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/ExprCalc.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora developers")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "agreement statistics of calculated against experimental values")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora reads a file of experimental and calculated value pairs, plots one against the other and shows R2, the concordance correlation coefficient, the averaged rm2 and IIC. velmora is the window; velmora-studio opens a table of several models and sets and shows the whole study, its report, figures and page; velmora-stats runs the same analysis from the command line; the Python module velmora brings it to scripts and notebooks.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's designed font maps to a sans-serif with the same metrics; the
# libraries' dependencies from dpkg-shlibdeps are added to this one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2 | fonts-liberation | fonts-croscore")
# The Python module: the interpreter's version it was built for, and numpy.
if(TARGET _velmora)
  math(EXPR python_next_minor "${Python_VERSION_MINOR} + 1")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}), python3 (<< ${Python_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
endif()
# The figure's text falls back to a CJK font for names in Chinese, Japanese
# or Korean.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
# The R package, whose shared object links libR, is a package of its own,
# r-cran-velmora, so that R is no dependency of the main one.
if(TARGET velmora_r)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL Unspecified r)
  set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME velmora)
  set(CPACK_DEBIAN_R_PACKAGE_NAME r-cran-velmora)
  set(CPACK_DEBIAN_R_PACKAGE_SECTION gnu-r)
  set(CPACK_DEBIAN_R_PACKAGE_DEPENDS "r-base-core (>= 4.2), r-cran-rcpp")
  set(CPACK_DEBIAN_R_PACKAGE_RECOMMENDS "fonts-liberation2 | fonts-liberation | fonts-croscore")
  set(CPACK_COMPONENT_R_DESCRIPTION
      "the R package velmora\nThe same analysis, report, intervals, studies, figure and page for R: library(velmora).")
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
