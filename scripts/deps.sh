#!/bin/sh
# Installs the Debian packages the game, its build and its tests need.
set -eu
if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config \
  liballegro4-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth x11-utils xdotool imagemagick \
  freepats alsa-utils libasound2-plugins \
  clang libclang-rt-14-dev clang-format ccache
