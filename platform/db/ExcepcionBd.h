// The exception of the database engine: the engine code (CodigosErrorBd), the table it concerns,
// the caller's context and the engine's own message and native code (SQLite extended result
// code or PostgreSQL SQLSTATE), so that the reporter can show a readable text and the retry
// handlers can decide by code.
#pragma once

#include "platform/db/ErroresMotor.h"

#include <QByteArray>
#include <QString>
#include <exception>

// An engine error in the reporter's terms too (EErrorMotor carries the same code).
class tExcepcionBd : public EErrorMotor {
   public:
    tExcepcionBd(int Codigo, const QString& Mensaje, const QString& Tabla = QString(),
                 const QString& Contexto = QString(), const QString& Codigo_Nativo = QString());
    int Codigo() const { return m_codigo; }
    const QString& Mensaje() const { return m_mensaje; }
    const QString& Tabla() const { return m_tabla; }
    const QString& Contexto() const { return m_contexto; }
    const QString& Codigo_Nativo() const { return m_nativo; }
    // The message with the table named, as the user reads it.
    QString Texto() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // The same error seen from a caller that knows the table or what was being done.
    tExcepcionBd Con_Tabla(const QString& Tabla) const;
    tExcepcionBd Con_Contexto(const QString& Contexto) const;

   private:
    int m_codigo;
    QString m_mensaje, m_tabla, m_contexto, m_nativo;
    QByteArray m_what;
};

// A silent stop, as the design's abort: the operation ends without any message.
class tAbortar : public std::exception {
   public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
