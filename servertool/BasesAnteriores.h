// The administration program's window of the databases kept by restores: after a restore the
// previous collection database stays on the server under a dated name until an administrator
// drops it. The window lists them with their dates and sizes and drops the one chosen after a
// question; it offers nothing else, and the server drops only a kept copy of the collection
// database.
#pragma once

#include "shell/FormBase.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class tConexionPostgres;
struct tDatosConexionPostgres;

namespace Admin {

class TFormBasesAnteriores : public tFormBaseDialogo {
    Q_OBJECT
   public:
    // C: the administrator's connection; Datos: its connection data (the collection database's
    // name among them), with which the server's routine in the maintenance database is reached.
    TFormBasesAnteriores(tConexionPostgres& C, const tDatosConexionPostgres& Datos, QWidget* Padre = nullptr);

    QLabel* LblInfo = nullptr;
    QTreeWidget* ListaBases = nullptr;
    QPushButton *BtnEliminar = nullptr, *BtnCerrar = nullptr;

    // Reads the list again from the server.
    void Leer_Bases();
    // Drops Nombre after the question; a name that is not a kept copy is refused with a
    // message. True when it was dropped.
    bool Eliminar_Base(const QString& Nombre);
    void BtnEliminarClick();

   private:
    void Habilitar_Eliminar();
    tConexionPostgres& m_c;
    const tDatosConexionPostgres& m_datos;
    QString m_base;
};

// Whether any database kept by a restore is on the server (false when it cannot be read).
bool Hay_Bases_Anteriores(tConexionPostgres& C, const QString& Base_Datos);

}  // namespace Admin
