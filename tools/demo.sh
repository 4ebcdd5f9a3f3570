#!/usr/bin/env bash
# A short session of real commands against a demo installation.
# Usage: tools/demo.sh <build folder>
set -euo pipefail
build=${1:?usage: tools/demo.sh <build folder>}
bin=$(cd "$build/bin" && pwd)
demo=$(mktemp -d /tmp/ycommand-demo-XXXXXX)
export YCOMMAND_HOME=$demo
echo "Demo installation: $demo"
echo "Built tools: $(ls "$bin" | tr '\n' ' ')"
