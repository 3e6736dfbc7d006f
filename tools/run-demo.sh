#!/usr/bin/env bash
# Creates the demo enterprise database (once) and shows what it holds.
set -euo pipefail
build="$1"; data="$2"; shift 2
bin="$build/bin"
mkdir -p "$data"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="/tmp/runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
settings="$data/portaria.conf"
db="$data/kervo-demo.db"
if [ ! -f "$db" ]; then
  echo "Criando o banco de demonstração em $db …" >&2
  "$bin/kervo-demo" --settings "$settings" --output "$db" --movements "${PORTARIA_DEMO_MOVEMENTS:-20000}"
fi
export KERVO_SETTINGS="$settings"
"$bin/kervo-sql" <<'SQL'
select 'KERVO_FIS.EMPRESA' tabela, count(*) registros from kervo_fis.empresa
union all select 'KERVO_FRO.EQUIPAMENTO', count(*) from kervo_fro.equipamento
union all select 'KERVO_FRO.PROPRIETARIO', count(*) from kervo_fro.proprietario
union all select 'KERVO_VEN.TRANSPORTADORA', count(*) from kervo_ven.transportadora
union all select 'KERVO_RH.FUNCIONARIO', count(*) from kervo_rh.funcionario
union all select 'KERVO_PEC.CONTROLE_VEICULO', count(*) from kervo_pec.controle_veiculo
union all select 'KERVO_PEC.PESAGEM', count(*) from kervo_pec.pesagem;
SQL
# The host loads the gatehouse library and synchronises it with its connection.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"; fi
exec "$bin/kervo-host" --sync-only "$@"
