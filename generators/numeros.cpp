/*
 * Turns numbers read as text into the zero-padded composed numbers of the files. inteiroComZeros
 * pads a whole number to a minimum width, and the public builders put year or month parts in front
 * of it. Text that is not a whole number reaches naoEhInteiro, which raises ErroConversao quoting
 * the text as the database gave it.
 */
#include "numeros.h"

#include "db/erros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

[[noreturn]] void naoEhInteiro(QStringView original, const QString& descricao) {
    QString mensagem = u"'"_s + original.toString() + u"' não é um número inteiro válido"_s;
    if (!descricao.isEmpty())
        mensagem += u" ("_s + descricao + u")"_s;
    throw ErroConversao(mensagem);
}

// `original` is the text as the database gave it, for the message.
QString inteiroComZeros(QStringView numero, int digitos, QStringView original, const QString& descricao) {
    // Blank or spaces-only text gives only zeros, such as "0000000" for seven digits. A negative
    // keeps its sign ahead of the padding, so "-5" with three digits gives "-005". A number longer
    // than digitos is not cut.
    const QStringView t = numero.trimmed();
    if (t.isEmpty())
        return QString(digitos, u'0');
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        naoEhInteiro(original, descricao);
    const QString digitosDoNumero = QString::number(n < 0 ? -n : n).rightJustified(digitos, u'0');
    return n < 0 ? u'-' + digitosDoNumero : digitosDoNumero;
}

} // namespace

QString RETORNA_ANO_EMPENHO(QStringView configuracao, QStringView ano) {
    return configuracao == u"N" ? u"0000"_s : ano.toString();
}

QString RETORNA_MES_EMPENHO(QStringView configuracao, QStringView mes) {
    return configuracao == u"M" ? mes.toString() : u"00"_s;
}

QString comZeros(QStringView numero, int digitos, const QString& descricao) {
    return inteiroComZeros(numero, digitos, numero, descricao);
}

// The month is padded before the setting is looked at, so a month that is not a whole number
// raises even when the setting drops it. Setting "M" with 2018, 3 and 45 gives 2018030000045.
QString numeroEmpenho(QStringView configuracao, QStringView ano, QStringView mes, QStringView numero) {
    return RETORNA_ANO_EMPENHO(configuracao, ano) + RETORNA_MES_EMPENHO(configuracao, comZeros(mes, 2)) +
           comZeros(numero, 7);
}

QString numeroLiquidacao(QStringView ano, QStringView numero, const QString& descricao) {
    return ano.toString() + comZeros(numero, 9, descricao);
}

QString numeroPagamento(QStringView ano, QStringView numero) {
    return ano.toString() + comZeros(numero, 9);
}

QString numeroComAno(QStringView data, QStringView numero, const QString& descricao) {
    QString semBarras = numero.toString();
    semBarras.remove(u'/');
    // Empty once the bars are gone is not a number either.
    if (semBarras.trimmed().isEmpty())
        naoEhInteiro(numero, descricao);
    // The bars are removed before the check, but any error message still quotes the number with
    // its bars.
    return data.mid(6, 4).toString() + inteiroComZeros(semBarras, 11, numero, descricao);
}

} // namespace duduv::geradores
