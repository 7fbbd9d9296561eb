// The movie database's addresses from the maker's settings.
#include "shell/DireccionesPeliculas.h"

#include "shell/Fabricante.h"

#include <QFileInfo>
#include <QSettings>

tDireccionesPeliculas Direcciones_Peliculas() {
    tDireccionesPeliculas d;
    const QString ruta = Fichero_Fabricante();
    if (!QFileInfo::exists(ruta)) return d;
    QSettings ini(ruta, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Peliculas"));
    const auto base = [&ini](const char* Nombre) {
        // A missing setting reads as an empty text, on which the loop below stops at once.
        QString b = ini.value(QLatin1String(Nombre)).toString().trimmed();
        while (b.endsWith(QLatin1Char('/'))) b.chop(1);
        // Every trailing slash is gone by now, not just one: "servidor//" comes back as
        // "servidor", so a path can be appended with its own "/".
        return b;
    };
    d.Api = base("Api");
    d.Web = base("Web");
    d.Imagenes = base("Imagenes");
    return d;
}
