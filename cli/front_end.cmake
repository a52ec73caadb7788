# The solvane terminal front end's adapters: the folder-backed store with its MIME files, delivery into
# the Outbox or over SMTP, the terminal UI and the POSIX OS. They need GMime and libcurl, which the
# Windows cross build does not have, so they are native only.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

add_library(solvane_cli STATIC
  store/atomic_file.cpp
  store/eml_reader.cpp
  store/eml_writer.cpp
  store/file_names.cpp
  store/folder_store.cpp
  store/gmime_scope.cpp
  store/html_text.cpp
  store/outbox_transport.cpp
)
target_include_directories(solvane_cli PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(solvane_cli PUBLIC solvane_sending solvane_settings solvane_sim PkgConfig::GMIME PkgConfig::CURL)
