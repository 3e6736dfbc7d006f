# Writes the schema script into a header as a raw string literal, so the setup library
# carries it without a resource file to initialise.
file(READ "${SCHEMA_IN}" schema)
file(WRITE "${SCHEMA_OUT}.tmp"
  "#pragma once\n// Generated from schema.sql; edit that file.\nnamespace enterprise {\n"
  "inline constexpr char kSchemaSql[] = R\"kervo_schema(${schema})kervo_schema\";\n}\n")
file(COPY_FILE "${SCHEMA_OUT}.tmp" "${SCHEMA_OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${SCHEMA_OUT}.tmp")
