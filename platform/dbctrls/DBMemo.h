// The data-aware memo: a plain-text editor on a memo or string field.
#pragma once

#include <QPlainTextEdit>

class tCampo;
class tEnlaceDatos;
class tFuenteDatos;

class tDBMemo : public QPlainTextEdit {
    Q_OBJECT
   public:
    explicit tDBMemo(QWidget* Padre = nullptr);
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
