#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "TestEnv.h"
#include "support/FincaPrueba.h"

// The walks start the program as its own main does: shared GL contexts for
// the page windows, the one style, the program's names; on the smallest
// screen the windows are made for.
int main(int argc, char** argv)
{
    testenv::setUpConPantalla();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QCoreApplication::setOrganizationName(QStringLiteral("DAMUR"));
    QCoreApplication::setApplicationName(QStringLiteral("Veskarol"));
    fincaprueba::copiasConRespaldo() = true;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
