# Writes the runtime script into a source file as a raw string literal.
file(READ "${RUNTIME_IN}" runtime)
file(WRITE "${RUNTIME_OUT}.tmp"
  "// Generated from oracle_runtime.sql; edit that file.\n#include \"db/PostgresRuntime.h\"\n"
  "namespace kdb {\nQString postgresRuntimeSql()\n{\n"
  "    return QString::fromUtf8(R\"kdb_runtime(${runtime})kdb_runtime\");\n}\n}\n")
file(COPY_FILE "${RUNTIME_OUT}.tmp" "${RUNTIME_OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${RUNTIME_OUT}.tmp")
