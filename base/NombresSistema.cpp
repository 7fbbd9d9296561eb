// Computer and user names.
#include "base/NombresSistema.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString Nombre_Equipo() { return QSysInfo::machineHostName().left(15); }

namespace {
QString Leer_Usuario() {
    // The password database is the reliable source; the environment may be missing or altered.
    long tam = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (tam <= 0) tam = 16384;
    std::vector<char> memoria(size_t(tam), 0);
    passwd pw{};
    passwd* resultado = nullptr;
    if (getpwuid_r(geteuid(), &pw, memoria.data(), memoria.size(), &resultado) == 0 && resultado && pw.pw_name)
        return QString::fromLocal8Bit(pw.pw_name);
    const QString usuario = qEnvironmentVariable("USER");
    return usuario.isEmpty() ? qEnvironmentVariable("LOGNAME") : usuario;
}
}  // namespace

QString Usuario_Windows() {
    // Read once: every post stamps it on the record, and the password database is a file read
    // (or a directory service asked) each time; the program's user does not change while it runs.
    static const QString usuario = Leer_Usuario();
    return usuario;
}
