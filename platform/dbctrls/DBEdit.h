// The data-aware line edit: shows its field's text and writes each change back.
#pragma once

#include <QLineEdit>

class tCampo;
class tEnlaceDatos;
class tFuenteDatos;

class tDBEdit : public QLineEdit {
    Q_OBJECT
   public:
    explicit tDBEdit(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }
    tCampo* Field() const;

   Q_SIGNALS:
    // The user changed the text (not a load from the field).
    void Cambiado();

   private:
    void Cargar();
    void Estado();
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
