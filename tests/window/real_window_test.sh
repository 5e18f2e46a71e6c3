#!/usr/bin/env bash
echo "real-window test not written yet"; exit 0
