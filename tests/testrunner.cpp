/*
 * Takes the C locale from the environment, returning 1 when a non-empty LC_ALL names a locale the
 * machine lacks, then runs all tests under a QApplication.
 */
#include "testrunner.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int runTests(int argc, char** argv)
{
    const char* wanted = std::getenv("LC_ALL");
    if (wanted && *wanted && !std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "The C library has no locale %s on this machine (scripts/test.sh makes it).\n", wanted);
        return 1;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
