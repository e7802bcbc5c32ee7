# The emulated printer's sources, one list for libFiscalVE32.so and for
# FiscalVE32.dll (cmake/fiscalve32_dll.cmake); paths are relative to emulator/.

# Everything but the exported functions.
set(FISCALVE_FUENTES_MOTOR
  api/boundary.cpp
  printer/core.cpp
  printer/paper_roll.cpp
  printer/printer_audit_roll.cpp
  printer/printer_managerial.cpp
  printer/printer_non_fiscal.cpp
  printer/printer_programming.cpp
  printer/printer_queries.cpp
  printer/printer_receipt.cpp
  printer/printer_reports.cpp
  printer/printer_voucher.cpp
  printer/rules.cpp
  printer/seeding.cpp
  store/journal_writes.cpp
  store/schema.cpp
  store/store.cpp
  store/store_files.cpp
  output/audit_roll_file.cpp
  output/call_log.cpp
  output/file_names.cpp
  output/json_writer.cpp
  output/output_files.cpp
  output/paper.cpp
  output/paper_file.cpp
  output/session_file.cpp
  model/amounts.cpp
  model/clock.cpp
  model/date_forms.cpp
  model/receipt_math.cpp
  model/settings.cpp
  model/status.cpp
  model/text_rules.cpp)

# The 83 exported functions.
set(FISCALVE_FUENTES_EXPORTADAS
  api/exports_audit_roll.cpp
  api/exports_non_fiscal.cpp
  api/exports_programming.cpp
  api/exports_queries.cpp
  api/exports_receipt.cpp
  api/exports_reports.cpp
  api/exports_system.cpp)
