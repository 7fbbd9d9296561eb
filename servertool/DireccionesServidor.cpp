// The checks of the configuration page's address lists.
#include "servertool/DireccionesServidor.h"

#include "data/ServidorMultiusuario.h"
#include "servertool/OpcionesAdmin.h"

namespace Admin {

// For the lines "", "*", "abc" it returns 2 with Estrella true. Estrella may be null, and is
// otherwise written on both ways out.
int Linea_Ip_Incorrecta(const QStringList& Lineas, bool* Estrella) {
    bool estrella = false;
    for (int i = 0; i < Lineas.size(); ++i) {
        const QString t = Lineas[i].trimmed();
        if (t == QLatin1String("*")) estrella = true;
        else if (!t.isEmpty() && !IP_Valida(Lineas[i])) {
            if (Estrella) *Estrella = estrella;
            return i;
        }
    }
    if (Estrella) *Estrella = estrella;
    return -1;
}

QString Normalizar_Autorizadas(const QString& Texto) {
    if (Texto.trimmed().isEmpty()) return QStringLiteral("*");
    QStringList l = Texto.split(QLatin1Char('\n'));
    while (!l.isEmpty() && l.last().trimmed().isEmpty()) l.removeLast();
    l << QString();
    return l.join(QLatin1Char('\n'));
}

QStringList Direcciones_De_Lista(const QString& Texto, bool Con_Estrella) {
    QStringList r;
    for (const QString& l : Texto.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (t == QLatin1String("*")) {
            if (Con_Estrella) return {};
            continue;
        }
        const QString ip = Ip_Sin_Ceros(t);
        if (!ip.isEmpty() && !r.contains(ip)) r << ip;
    }
    return r;
}

// "70000" gives 65535. Negative numbers and those too large for 64 bits are refused, and Valor is
// then left untouched.
bool Valor_Limitado(const QString& Texto, qint64& Valor) {
    bool ok = false;
    const qint64 v = Texto.trimmed().toLongLong(&ok);
    if (!ok || v < 0) return false;
    Valor = qMin<qint64>(v, 65535);
    return true;
}

}  // namespace Admin
