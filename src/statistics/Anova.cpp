// Placeholder until the analysis-of-variance component lands.
