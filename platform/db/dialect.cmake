# The Oracle dialect: translator (tokenizer, parser, outer-join rewriter, SQLite writer)
# and the SQLite runtime its output calls.
set(KDB_DIALECT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OracleDialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/OracleTokenizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/OracleParser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/SqlAst.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/OuterJoinRewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/RowId.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/SqlTypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/oracle/SqlWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite/SqliteWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/postgres/PostgresWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite/OracleRuntime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite/OracleNumbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite/OracleDates.cpp
)
