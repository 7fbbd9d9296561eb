// The data-aware whole-number edit: digits only (a leading minus when negatives are allowed),
// at most the given number of digits; an empty edit leaves the field null.
#pragma once

#include <QLineEdit>

class tEnlaceDatos;
class tFuenteDatos;

class tDBNumero : public QLineEdit {
    Q_OBJECT
   public:
    explicit tDBNumero(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    // At most Digitos digits (0: no limit); a minus sign only with Negativos.
    void SetFormato(int Digitos, bool Negativos);
    tEnlaceDatos* Enlace() const { return m_enlace; }

   Q_SIGNALS:
    void Cambiado();

   private:
    void Cargar();
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
