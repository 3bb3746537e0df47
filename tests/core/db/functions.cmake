vesk_add_test(test_db_functions SOURCES ${CMAKE_CURRENT_LIST_DIR}/SqlFunctionsTest.cpp LINKS vesk_db)
