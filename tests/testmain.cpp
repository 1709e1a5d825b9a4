// One main for every test executable (see runTests), so that widget,
// picture and chart tests can run; the suite gives every test the locale it
// runs under.
#include "testrunner.h"

int main(int argc, char** argv)
{
    return runTests(argc, argv);
}
