// The bundled icons: the resource holds each name at the sizes the theme gives
// (":/iconos/<size>/<name>.png"); an icon is put together once and kept.
#include "shell/IconosPrograma.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QTextStream>

namespace {
constexpr int kLados[] = {16, 24, 32, 48};

// A symbolic picture is a black shape: the greyed form Qt derives for a disabled one stays dark
// enough to pass for a live button. Its disabled form is the shape in the colour the style gives
// disabled text, so a button that does nothing looks it, as the coloured pictures do.
QPixmap Forma_Apagada(const QString& Ruta) {
    QPixmap p(Ruta);
    if (p.isNull()) return p;
    QPainter pintor(&p);
    pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
    pintor.fillRect(p.rect(), QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    return p;
}

QString Leer_Recurso(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}
}  // namespace

QIcon Icono_Programa(const QString& Nombre) {
    static QHash<QString, QIcon> cache;
    const auto i = cache.constFind(Nombre);
    if (i != cache.constEnd()) return *i;
    QIcon icono;
    const bool simbolico = Nombre.endsWith(QLatin1String(".symbolic"));
    for (int lado : kLados) {
        const QString ruta = QStringLiteral(":/iconos/%1/%2.png").arg(lado).arg(Nombre);
        if (!QFile::exists(ruta)) continue;
        icono.addFile(ruta, QSize(lado, lado));
        if (simbolico) icono.addPixmap(Forma_Apagada(ruta), QIcon::Disabled);
    }
    cache.insert(Nombre, icono);
    return icono;
}

QPixmap Imagen_Programa(const QString& Nombre, int Ancho, int Alto) {
    const QIcon icono = Icono_Programa(Nombre);
    if (icono.isNull()) return QPixmap();
    QPixmap p(Ancho, Alto);
    p.fill(Qt::transparent);
    const int lado = qMin(Ancho, Alto);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    icono.paint(&pintor, QRect((Ancho - lado) / 2, (Alto - lado) / 2, lado, lado));
    return p;
}

QStringList Nombres_Iconos_Programa() {
    QStringList r;
    const QString lista = Leer_Recurso(QStringLiteral(":/iconos/Iconos.txt"));
    for (const QString& linea : lista.split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        r << l.section(QLatin1Char(' '), 0, 0);
    }
    return r;
}

QString Licencia_Iconos_Programa() { return Leer_Recurso(QStringLiteral(":/iconos/COPYING")); }
