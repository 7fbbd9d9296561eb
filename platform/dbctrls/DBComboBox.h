// The data-aware combo box with fixed items: the field holds the chosen (or, when editable,
// typed) text.
#pragma once

#include <QComboBox>

class tEnlaceDatos;
class tFuenteDatos;

class tDBComboBox : public QComboBox {
    Q_OBJECT
   public:
    explicit tDBComboBox(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }

   Q_SIGNALS:
    void Cambiado();

   private:
    void Cargar();
    void Escribir(const QString& Texto);
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
