#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Wavenest");
    QLabel window("Wavenest");
    window.setWindowTitle("Wavenest");
    window.resize(633, 431);
    window.show();
    return app.exec();
}
