#include "platform/ProgramTitle.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::setProgramTitle("TorvanSuite");
    return 0;
}
