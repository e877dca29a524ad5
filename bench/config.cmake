# The rule store over a configuration of 10,000 rules: loading, saving and
# resolving one application.
orvane_benchmark(rulestore_bench RuleStore_bench.cpp orvane_core orvane_sim)
