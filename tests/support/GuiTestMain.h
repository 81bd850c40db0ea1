#pragma once

#include "kit/ui/Application.h"

#include <QTemporaryDir>
#include <QTest>

// A GUI test's main with a home of its own (settings files and downloads stay apart from
// other tests that run at the same time) and the client's application object.
#define KELVAR_GUI_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char** argv) {                                                                        \
        QTemporaryDir home;                                                                                  \
        qputenv("HOME", home.path().toUtf8());                                                               \
        kit::Application app(argc, argv);                                                                    \
        app.useLanguage(QLocale(QLocale::Turkish, QLocale::Turkey));                                         \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
