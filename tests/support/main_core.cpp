/*
 * Runs the linked gtest tests inside a QCoreApplication, once the shared test environment is
 * fixed.
 */
#include "support/test_env.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::fixEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
