#pragma once

// Runs the test executable's tests as every test main does: the C library's
// locale and Qt's default one from the environment, as on a desktop, under a
// QApplication (offscreen in tests). A locale the machine does not have
// stops the run rather than running as C.
int runTests(int argc, char** argv);
