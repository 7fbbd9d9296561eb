// A label that enables and disables the control it labels together with itself.
#pragma once

#include <QLabel>

class tLabelTevo : public QLabel {
    Q_OBJECT
   public:
    using QLabel::QLabel;
    void Habilitar(bool Habilitado);
};
