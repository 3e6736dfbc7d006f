# Writes the schema script into a header as a raw string literal, so the setup library
# carries it without a resource file to initialise. SCHEMA_VAR names the constant.
if(NOT SCHEMA_VAR)
  set(SCHEMA_VAR kSchemaSql)
endif()
get_filename_component(schema_file "${SCHEMA_IN}" NAME)
file(READ "${SCHEMA_IN}" schema)
file(WRITE "${SCHEMA_OUT}.tmp"
  "#pragma once\n// Generated from ${schema_file}; edit that file.\nnamespace enterprise {\n"
  "inline constexpr char ${SCHEMA_VAR}[] = R\"kervo_schema(${schema})kervo_schema\";\n}\n")
file(COPY_FILE "${SCHEMA_OUT}.tmp" "${SCHEMA_OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${SCHEMA_OUT}.tmp")
