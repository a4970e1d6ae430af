// Renders the program's SVG icon as a square PNG of the given size, for the icon themes that
// want fixed sizes:  chua_render_icon ICON.svg SIZE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fputs("usage: chua_render_icon ICON.svg SIZE OUT.png\n", stderr);
    return 2;
  }
  // No display is needed to paint into an image.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  bool sized = false;
  const int size = QString::fromLatin1(argv[2]).toInt(&sized);
  if (!svg.isValid() || !sized || size < 1) {
    std::fprintf(stderr, "chua_render_icon: cannot render '%s' at '%s'\n", argv[1], argv[2]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "chua_render_icon: cannot write '%s'\n", argv[3]);
    return 1;
  }
  return 0;
}
