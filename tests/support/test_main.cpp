/*
 * Prepares the test environment before Qt starts, then runs the tests.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TestEnv.h"

int main(int argc, char** argv)
{
    testenv::setUp();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
