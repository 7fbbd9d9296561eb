// Field types of the engine and the two database products it runs on.
#pragma once
#include "platform/db/Fila.h"

#include <QString>
#include <QVariant>
#include <vector>

enum class tMotor { Sqlite, Postgres };

enum class tTipoCampo {
    Desconocido,
    String,  // fixed capacity: longer texts are cut to the field's size
    Smallint,
    Integer,
    Largeint,
    AutoInc,
    Boolean,
    Float,
    Currency,
    Date,
    Time,
    DateTime,
    Memo,
    Blob
};

// One column of a result as the engine describes it.
struct tColumna {
    QString Nombre;
    tTipoCampo Tipo = tTipoCampo::Desconocido;
    int Tamano = 0;  // characters of a string field, 0 for unlimited
};
