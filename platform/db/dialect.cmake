set(KDB_DIALECT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OracleDialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleRuntime.cpp
)
