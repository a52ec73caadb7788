# The solvane terminal front end's adapters and commands: the folder-backed store with its MIME files,
# delivery into the Outbox or over SMTP, the terminal UI, the POSIX OS, and the send and preview runs.

find_package(PkgConfig REQUIRED)
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)

add_library(solvane_cli STATIC
  app/copy_listing.cpp
  app/data_folder.cpp
  app/data_input.cpp
  app/failed_rows.cpp
  app/journal_choice.cpp
  app/journal_format.cpp
  app/message_input.cpp
  app/options_run.cpp
  app/output_check.cpp
  app/preview_run.cpp
  app/report_output.cpp
  app/macro_check.cpp
  app/run_copies.cpp
  app/run_input.cpp
  app/run_journal.cpp
  app/run_lock.cpp
  app/send_plan.cpp
  app/send_run.cpp
  data/csv_reader.cpp
  data/data_columns.cpp
  data/data_file.cpp
  data/data_people.cpp
  data/exclude_list.cpp
  data/person_records.cpp
  data/seen_rows.cpp
  data/text_decoder.cpp
  macros/join_tokens.cpp
  macros/macro_problems.cpp
  macros/macro_scan.cpp
  macros/markup_tag.cpp
  macros/nearest_macro.cpp
  macros/run_forms.cpp
  posix/posix_os.cpp
  terminal/console.cpp
  terminal/gather_progress.cpp
  terminal/interrupt.cpp
  terminal/log_pace.cpp
  terminal/options_answer.cpp
  terminal/run_plan.cpp
  terminal/send_progress.cpp
  terminal/terminal_ui.cpp
  terminal/terminal_view.cpp
  terminal/window_driver.cpp
  smtp/smtp_password.cpp
  smtp/smtp_transport.cpp
  files/atomic_file.cpp
  files/digest.cpp
  files/scratch_folder.cpp
  mime/attachment_parts.cpp
  mime/body_text.cpp
  mime/copy_view.cpp
  mime/eml_reader.cpp
  mime/eml_writer.cpp
  store/file_names.cpp
  store/folder_store.cpp
  store/outbox_copies.cpp
  mime/gmime_start.cpp
  mime/header_text.cpp
  mime/html_text.cpp
  mime/mime_reader.cpp
  store/outbox_transport.cpp
)
target_include_directories(solvane_cli PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(solvane_cli PUBLIC solvane_sending solvane_sim PkgConfig::GMIME PkgConfig::CURL)
