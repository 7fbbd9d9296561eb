// An earlier version's start-up password in the options record.
#include "tests/common/PasswordAnterior.h"

#include "base/ClavesPrograma.h"
#include "base/Configuracion.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"

#include <QRandomGenerator>
#include <cstring>

QByteArray Forma_Anterior(const QString& Password) { return Encripta(Texto_A_Ansi(Password), Clave_Password()); }

void Guardar_Password_Forma_Anterior(const QString& Password) {
    const QByteArray e = Forma_Anterior(Password.left(15));
    // The field full of 50 enciphered asterisks; character 7 the start s, 8 the length n, and
    // the enciphered form at characters s + 7 on.
    Opciones.sPassword.Asignar_Bytes(Encripta(QByteArray(50, '*'), Clave_Password()));
    const int s = QRandomGenerator::global()->bounded(2, 19);
    Opciones.sPassword.Caracteres[6] = char(s);
    Opciones.sPassword.Caracteres[7] = char(e.size());
    std::memcpy(Opciones.sPassword.Caracteres + s + 6, e.constData(), size_t(e.size()));
    std::memset(Opciones.VerificadorPassword.b, 0, sizeof(Opciones.VerificadorPassword.b));
    Opciones.fPasswordGuardado = 1;
}
