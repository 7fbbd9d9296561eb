// The data-aware check box on a Boolean field (a null field shows unchecked).
#pragma once

#include <QCheckBox>

class tEnlaceDatos;
class tFuenteDatos;

class tDBCheckBox : public QCheckBox {
    Q_OBJECT
   public:
    explicit tDBCheckBox(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }

   Q_SIGNALS:
    void Cambiado();

   private:
    void Cargar();
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
