// The yardstick for the program's idle memory: the least Qt 6 Widgets
// program with a tray icon and a menu, doing nothing else.
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPixmap picture(16, 16);
  picture.fill(Qt::blue);
  QMenu menu;
  menu.addAction(QStringLiteral("Exit"), &app, &QApplication::quit);
  QSystemTrayIcon icon{QIcon(picture)};
  icon.setContextMenu(&menu);
  icon.show();
  return QApplication::exec();
}
