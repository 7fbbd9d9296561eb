// The data-aware check combo: a drop-down list of ticks bound to an integer field that holds
// them as a bit mask (item i ticked exactly when bit i is set). The closed combo shows the ticked
// items' texts separated by ","; with none ticked it shows a blank.
#pragma once

#include <QComboBox>

class tEnlaceDatos;
class tFuenteDatos;

class tDBCheckComboBox : public QComboBox {
    Q_OBJECT
   public:
    explicit tDBCheckComboBox(QWidget* Padre = nullptr);
    void SetDataSource(tFuenteDatos* Fuente);
    void SetDataField(const QString& Campo);
    void SetReadOnly(bool Solo_Lectura);
    tEnlaceDatos* Enlace() const { return m_enlace; }

    // The items, in bit order.
    void Poner_Elementos(const QStringList& Textos);
    // The mask the ticks make, and the ticks set from a mask (written to the field when it may be).
    qint64 Mascara() const;
    void Marcar(int Indice, bool Marcado);
    bool Marcado(int Indice) const;
    // What the closed combo shows.
    QString Texto_Mostrado() const;

   Q_SIGNALS:
    void Cambiado();

   protected:
    void paintEvent(QPaintEvent* E) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Cargar();
    void Poner_Mascara(qint64 Mascara);
    tEnlaceDatos* m_enlace;
    bool m_cargando = false;
};
