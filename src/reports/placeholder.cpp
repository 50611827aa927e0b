// Placeholder until this folder's first window lands; remove it then.
