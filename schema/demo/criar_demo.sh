#!/usr/bin/env bash
# Recreates the demo installation under the given folder:
#   programa/VORN.INI                         the accounting product's settings
#   VORN_8/ARQ2023/VORN2023.FDB               the database (and the data folder)
#   VORN_8/TABDEF/                            the shared tables
#   remessas/                                 where the remittances go
set -euo pipefail
build="$1"
destino="$2"
esquema="$(cd "$(dirname "$0")/.." && pwd)"
ano=2023

rm -rf "$destino"
mkdir -p "$destino/programa" "$destino/VORN_8/ARQ$ano" "$destino/VORN_8/TABDEF" "$destino/remessas"
destino="$(cd "$destino" && pwd)"

printf '[VORN]\r\nAno=%s\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%s/VORN_8/\r\nDiretorio_Servidor=%s/VORN_8/\r\nTERMINAL_SERVICES=N\r\n' \
    "$ano" "$destino" "$destino" >"$destino/programa/VORN.INI"

"$build/schema/duduv-criar-banco" --banco "$destino/VORN_8/ARQ$ano/VORN$ano.FDB" \
    "$esquema"/[0-9]*.sql "$esquema"/demo/[0-9]*.sql

# Installation files shipped with the accounting product.
if compgen -G "$esquema/demo/tabdef/*" >/dev/null; then cp "$esquema"/demo/tabdef/* "$destino/VORN_8/TABDEF/"; fi
if compgen -G "$esquema/demo/dados/*" >/dev/null; then cp "$esquema"/demo/dados/* "$destino/VORN_8/ARQ$ano/"; fi
echo "Instalação de demonstração criada em $destino"
