/*
 * Formats run-time values as SQL literals: quoted text, checked integers, dd.MM.yyyy dates and
 * search filters built from those quoted pieces.
 */
#include "sqlvalor.h"

#include "erros.h"

using namespace Qt::StringLiterals;

namespace duduv::sql {

QString texto(QStringView valor) {
    QString s = valor.toString();
    // Example: O'Brien becomes 'O''Brien'.
    s.replace(u'\'', u"''"_s);
    return u'\'' + s + u'\'';
}

QString inteiro(qint64 valor) {
    return QString::number(valor);
}

QString inteiro(QStringView digitos) {
    const QStringView t = digitos.trimmed();
    // At most 18 digits always fits in qint64, so toLongLong cannot overflow. A lone "-" is
    // rejected. Reformatting drops blanks and leading zeros: " 007 " becomes 7.
    bool ok = !t.isEmpty() && t.size() <= 18;
    for (qsizetype i = 0; ok && i < t.size(); ++i)
        ok = (t[i] >= u'0' && t[i] <= u'9') || (i == 0 && t[i] == u'-' && t.size() > 1);
    if (!ok)
        throw Erro(u"Valor inválido para um código numérico: \""_s + digitos.toString() + u"\"."_s);
    return QString::number(t.toLongLong());
}

QString dataSemAspas(QDate valor) {
    if (!valor.isValid())
        throw Erro(u"Data inválida."_s);
    return valor.toString(u"dd.MM.yyyy"_s);
}

QString data(QDate valor) {
    return u'\'' + dataSemAspas(valor) + u'\'';
}

QString ateODia(QDate ultimoDia) {
    // Example: for the last day 31.01 of a year, this gives <'01.02.' followed by that year.
    return u"<"_s + data(ultimoDia.addDays(1));
}

QString MontaFiltro(const QString& coluna, const QString& pesquisa) {
    QStringList pedacos = pesquisa.split(u';');
    // The last piece is not trimmed. Example: "abc; de " gives 'ABC%' and '% DE %'. An empty
    // search gives one condition, like '%'.
    for (qsizetype i = 0; i + 1 < pedacos.size(); ++i)
        pedacos[i] = pedacos[i].trimmed();
    QStringList condicoes;
    for (qsizetype i = 0; i < pedacos.size(); ++i) {
        const QString padrao = (i == 0 ? QString() : u"%"_s) + pedacos[i].toUpper() + u"%"_s;
        condicoes << u" (Upper("_s + coluna + u") like "_s + texto(padrao) + u")"_s;
    }
    return condicoes.join(u" AND "_s);
}

} // namespace duduv::sql
