// The data-aware date edit with a calendar drop-down. A null field shows an empty edit; the
// user empties the date by going back to the blank first value.
#pragma once

#include <QDateEdit>

class tEnlaceDatos;
class tFuenteDatos;

class tDBFecha : public QDateEdit {
    Q_OBJECT
   public:
    explicit tDBFecha(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }
    // The date shown, or a null date for an empty field.
    QDate Fecha() const;

   Q_SIGNALS:
    void Cambiado();

   private:
    void Cargar();
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
