// The reference of the Linux program's start: a Qt Widgets program that
// starts its application object and ends, showing nothing.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return 0;
}
