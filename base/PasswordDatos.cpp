// The data password and its key chain.
#include "base/PasswordDatos.h"

#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"
#include "base/Configuracion.h"
#include "base/PreguntaPassword.h"

bool Datos_Con_Password = false;

bool Pedir_Password_Datos(const QString& Titulo, const QByteArray& Guardado, bool Pedir) {
    if (!Pedir) {
        Clave_Datos.clear();
        return true;
    }
    QString tecleado;
    if (!Preguntar_Password(tecleado, Titulo, Guardado, Clave_Password(), 0, 2)) return false;
    // The same conversion as the stored password (Guardar_Password), so that both chains agree.
    QByteArray ansi = Texto_A_Ansi(tecleado);
    tecleado.fill(QChar(0));
    Clave_Datos = Encripta(Encripta(ansi, Clave_Password()), Clave_Fija());
    ansi.fill('\0');
    return true;
}

QByteArray Password_Datos() {
    if (!Clave_Datos.isEmpty()) return Desencripta(Clave_Datos, Clave_Fija());
    return Password_Guardado();
}
