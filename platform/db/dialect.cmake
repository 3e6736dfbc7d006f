# The Oracle dialect: translator (tokenizer, parser, outer-join rewriter, SQLite writer)
# and the SQLite runtime its output calls.
set(KDB_DIALECT_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/OracleDialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleTokenizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleParser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SqlAst.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OuterJoinRewriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SqliteWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleRuntime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleNumbers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OracleDates.cpp
)
